#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <fmt/format.h>

int main(int argc, char** argv) {
    const lb::ParseResult parsed = lb::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        fmt::print(stderr, "game: {}\n{}", parsed.error, lb::UsageText());
        return 2;
    }
    if (parsed.options.help) {
        fmt::print("{}", lb::UsageText());
        return 0;
    }
    return lb::RunGame(parsed.options);
}
