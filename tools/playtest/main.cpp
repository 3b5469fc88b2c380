/*
 * Turns the command line into options, plays one game with them and reports how it went. Options
 * come in pairs of name and value; Apply checks each by itself, and Run then checks those that
 * depend on one another before anything is launched. Mistakes in the arguments travel as
 * std::invalid_argument up to main, which prints them with the usage and exits with 2, while other
 * exceptions exit with 1.
 */
#include <charconv>
#include <iostream>

#include "engine/content/json.h"
#include "engine/os/files.h"
#include "playtest/playtest.h"

namespace {

constexpr std::string_view usage = R"(Usage: playtest --player idle|steady|random  --seed N  --home DIR  --report FILE
                [--biome 0..3 | --challenge N]  [--days N]  [--until sailed|won|lost]  [--crowd N]
                [--shots DIR [--every SECONDS] [--watch CLASS]]  [--host PORT | --join HOST:PORT]

Plays the game without a person, resuming the campaign in --home. Exits 1 after a fault or a missed --until.
)";

template <class Number>
Number Parse(std::string_view option, std::string_view text, Number min, Number max) {
  Number number{};
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // The whole text must be a number, so 12x is refused. The range is tested as a negated "inside",
  // which also turns away a NaN: it compares false with both ends.
  if (error != std::errc() || end != text.end() || !(number >= min && number <= max)) {
    throw std::invalid_argument(Format("{0} takes a number from {1} to {2}, not '{3}'", option, min, max, text));
  }
  return number;
}

void Apply(std::string_view option, const std::string& value, Playtest::Options& options, std::string& reportFile) {
  if (option == "--player") {
    options.player = value;
  } else if (option == "--seed") {
    options.game.seed = Parse<uint64_t>(option, value, 0, UINT64_MAX);
  } else if (option == "--home") {
    options.game.home = value;
  } else if (option == "--report") {
    reportFile = value;
  } else if (option == "--biome") {
    options.game.biome = Parse(option, value, 0, 3);
  } else if (option == "--challenge") {
    options.game.challenge = Parse(option, value, 1, 9999);
  } else if (option == "--days") {
    // The type of the limits picks the type that is parsed: 0.f and 100000.f make this a float, so
    // half days are taken.
    options.days = Parse(option, value, 0.f, 100000.f);
  } else if (option == "--until" && (value == "sailed" || value == "won" || value == "lost")) {
    options.until = value;
  } else if (option == "--crowd") {
    options.crowd = Parse(option, value, 0, 100000);
  } else if (option == "--shots") {
    options.shots = value;
  } else if (option == "--every") {
    options.secondsBetweenShots = Parse(option, value, 0.1, 100000.0);
  } else if (option == "--watch") {
    options.watch = value;
  } else if (option == "--host") {
    options.hostPort = Parse<uint16_t>(option, value, 1, UINT16_MAX);
  } else if (option == "--join" && value.find(':') != value.npos) {
    // Parsed only to check the port, the part after the last colon; the address is kept whole.
    Parse<uint16_t>(option, value.substr(value.rfind(':') + 1), 1, UINT16_MAX);
    options.joinAddress = value;
  } else {
    // Also reached by a known option with a value its branch does not take, such as --until with
    // another word.
    throw std::invalid_argument(Format("cannot make sense of '{0} {1}'", option, value));
  }
}

int Run(std::span<char*> arguments) {
  Playtest::Options options;
  std::string reportFile;
  // Keeps the loop below from reading past the end, as it takes two arguments at a time.
  if (arguments.size() % 2 != 0) throw std::invalid_argument("every option takes a value");
  for (size_t index = 0; index < arguments.size(); index += 2)
    Apply(arguments[index], arguments[index + 1], options, reportFile);
  if (options.game.home.empty()) throw std::invalid_argument("--home is needed");
  if (!options.days && options.until.empty()) throw std::invalid_argument("--days or --until is needed");
  if (!options.watch.empty() && options.shots.empty())
    throw std::invalid_argument("--watch takes its pictures in --shots");

  Log::setConsoleLevel(Log::Level::Fault);
  Playtest::StopOnSignals();
  Playtest playtest(options);
  const Report report = playtest.Run();
  // The report is complete by now, but the fault count is read after the shutdown, so a fault
  // logged while closing still counts in the line printed and in the exit code.
  Application::Shutdown();

  if (!reportFile.empty()) Files::Replace(std::filesystem::absolute(reportFile), Json::Write(report, true) + "\n");
  std::cout << Format("{0} on day {1} of reign {2} on land {3}, with {4} faults, after {5:0.0} s{6}\n", report.outcome,
                      report.day, report.reign, report.land, Log::faultCount(), report.wallSeconds,
                      report.creditsRolled ? ", and the credits rolled" : "");
  // A campaign is won only once its credits have rolled.
  const bool isReached =
      options.until.empty() || (options.until == report.outcome && (report.outcome != "won" || report.creditsRolled));
  return Log::faultCount() == 0 && isReached ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") return std::cout << usage, 0;
  // Set before anything of the game starts, so that SDL opens no window; the 1 replaces a value
  // already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  try {
    return Run({argv + 1, argv + argc});
  } catch (const std::invalid_argument& error) {
    // This handler has to stand before the next, since std::invalid_argument is a std::exception
    // too.
    std::cerr << "playtest: " << error.what() << "\n\n" << usage;
    return 2;
  } catch (const std::exception& error) {
    // Null for an exception that carries no trace; then only its message is printed.
    const auto* traced = dynamic_cast<const TracedError*>(&error);
    std::cerr << "playtest: " << error.what() << "\n" << (traced ? traced->trace.ToString() : "");
    return 1;
  }
}
