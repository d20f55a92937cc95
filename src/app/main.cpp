/*
 * Turns the command line into one action and that action's outcome into the exit status: 0 for
 * printed text, 1 when the text could not be written, 2 for a command line with an error, and
 * otherwise whatever the chosen command returns. The program folder is set before anything is
 * parsed.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/simulator/Simulator.h"
#include "cards/CardsCommand.h"
#include "platform/files/Assets.h"
#include "platform/sdl/SdlBackend.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    lb::SetProgramFolder(lb::SdlBasePath());
    const lb::ParseResult parsed = lb::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.kind) {
    case lb::CommandKind::Print:
        // A help piped into a full disk or a closed reader must not pass for one that was read.
        if (std::fputs(parsed.text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "lanekeep: cannot write the output: %s\n", std::strerror(errno));
            return 1;
        }
        return 0;
    case lb::CommandKind::Error:
        fmt::print(stderr, "{}: {}. {}", parsed.program, parsed.error, parsed.text);
        return 2;
    case lb::CommandKind::Cards:
        return lb::RunCardsCommand(parsed.cardsAction, parsed.cardsFolder);
    case lb::CommandKind::Simulate:
        return lb::RunSimulation(parsed.simulate);
    case lb::CommandKind::Game:
        // The one kind that leaves the switch; the game starts below it.
        break;
    }
    return lb::RunGame(parsed.options);
}
