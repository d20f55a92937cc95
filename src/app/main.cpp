#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "cards/CardsCommand.h"

#include <fmt/format.h>

#include <string_view>

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "cards")
        return lb::RunCardsCommand(std::vector<std::string>(argv + 2, argv + argc));
    const lb::ParseResult parsed = lb::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        fmt::print(stderr, "lanekeep: {}\n{}", parsed.error, lb::UsageText());
        return 2;
    }
    if (parsed.options.help) {
        fmt::print("{}", lb::UsageText());
        return 0;
    }
    return lb::RunGame(parsed.options);
}
