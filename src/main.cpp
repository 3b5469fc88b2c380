/*
 * Reads the command line, prepares the home folder, log, window and sound, and runs the game until
 * the application ends. Arguments take effect as they are read, so the home and content folders
 * are settled before Play uses them. Errors travel as exceptions to main, which turns them into a
 * message and an exit code.
 */
#include <charconv>
#include <filesystem>
#include <iostream>

#include "common/scene/build_info.h"
#include "common/system/cl_arguments.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/os/files.h"
#include "engine/render/window.h"
#include "flow/program_director.h"
#include "net/transport/engine_net_router.h"

namespace {

constexpr std::string_view usage = R"(Usage: hearthward [OPTIONS]

  --home DIR      keep saves, settings and the log in DIR (default: ~/.local/share/hearthward)
  --content DIR   load the game's content from DIR
  --port N        host and join co-op games on UDP port N (default: 37200)
  --version       print the version
  --help          print this

Ride with the arrows or A and D, gallop with Shift, pay with Down or S. Tab opens the menu; Escape opens it
and asks whether to save and leave the game.
)";

// A type of its own lets main answer a mistyped command with exit code 2 and a pointer to the
// help.
struct BadArgument : std::runtime_error {
  using std::runtime_error::runtime_error;
};

uint16_t ParsePort(std::string_view text) {
  uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), port);
  // Each test catches a different mistake: 70000 does not fit in 16 bits, "80x" leaves a character
  // unread, and 0 is parsed but is not allowed.
  if (error != std::errc() || end != text.end() || port == 0) {
    throw BadArgument(Format("--port takes a number from 1 to 65535, not '{0}'", text));
  }
  return port;
}

/// False when the arguments only asked for something to be printed.
bool ApplyArguments(std::span<char*> arguments) {
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view option = arguments[index];
    const auto value = [&] {
      // Moves the loop's own index on, so the value is not taken for an option on the next round.
      if (++index == arguments.size()) throw BadArgument(Format("{0} needs a value", option));
      return std::string(arguments[index]);
    };

    if (option == "--help" || option == "--version") {
      std::cout << (option == "--help" ? std::string(usage) : Format("Hearthward {0}\n", BuildInfo::version));
      return false;
    } else if (option == "--home") {
      Files::SetHome(value());
    } else if (option == "--content") {
      Content::Mount(value());
    } else if (option == "--port") {
      EngineNetRouter::port = ParsePort(value());
    } else if (option.starts_with('+')) {
      // A store's launcher passes "+key value", which CLArguments reads.
      if (index + 1 < arguments.size() && arguments[index + 1][0] != '-') ++index;
    } else {
      throw BadArgument(Format("unknown argument '{0}'", option));
    }
  }
  return true;
}

void Play() {
  Files::MakeHome();
  Log::OpenFile(Files::Home() / "log.txt");
  Log::setConsoleLevel(Log::Level::Fault);
  // Checked before the window opens, so a wrong content folder ends in a plain message on the
  // console.
  if (!Scenes::Exists(ProgramDirector::LoaderScene)) throw std::runtime_error("the content folder is not Hearthward's");
  Random::Seed(std::chrono::system_clock::now().time_since_epoch().count());
  Window::Open({"Hearthward"});
  Audio::Open();

  ProgramDirector::Run();
  Application::Run();
  Application::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    CLArguments::SetCommandLine(argc, argv);
    if (ApplyArguments({argv + 1, argv + argc})) Play();
    return 0;
  } catch (const BadArgument& error) {
    std::cerr << "hearthward: " << error.what() << "\nTry 'hearthward --help'.\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "hearthward: " << error.what() << "\n";
    return 1;
  }
}
