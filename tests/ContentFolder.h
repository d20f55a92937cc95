#pragma once
// A fresh copy of the shipped content folder for one test, unique to the test and the process (CTest
// runs tests side by side), removed afterwards. Tests break or rewrite files in it freely.

#include "platform/files/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace lb::test {

class ContentFolder {
public:
    explicit ContentFolder(const std::string& prefix)
        : _path(std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(_path);
        std::filesystem::copy(AssetPath("data"), _path, std::filesystem::copy_options::recursive);
    }
    ~ContentFolder() { std::filesystem::remove_all(_path); }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace lb::test
