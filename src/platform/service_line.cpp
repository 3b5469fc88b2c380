/*
 * Queues requests and answers them on a later frame, with failures that a test can script. Post
 * announces the request, takes the mishap scripted for its name and queues the answer; PumpAll
 * then has the lines deliver what is due. The lines and the scripts are shared by the whole
 * program.
 */
#include "platform/service_line.h"

#include "engine/os/cipher.h"
#include "engine/os/digest.h"

namespace {

constexpr size_t TokenBytes = 16;

// Neither is ever freed, since lines that belong to static services go last of all.
std::vector<ServiceLine*>& Lines() {
  static auto& lines = *new std::vector<ServiceLine*>;
  return lines;
}

std::map<std::string, ServiceLine::Mishap, std::less<>>& Scripts() {
  static auto& scripts = *new std::map<std::string, ServiceLine::Mishap, std::less<>>;
  return scripts;
}

// Spends the script as it reads it. With after 2 and times 1, two requests pass, the third gets
// the mishap and the fourth passes again.
ServiceLine::Mishap TakeMishap(std::string_view request) {
  const auto found = Scripts().find(request);
  if (found == Scripts().end()) return {};
  ServiceLine::Mishap& mishap = found->second;
  return mishap.after-- <= 0 && mishap.times-- > 0 ? mishap : ServiceLine::Mishap();
}

const FrameSystem pump(FramePhase::Transport, ServiceLine::PumpAll);

}  // namespace

ServiceLine::ServiceLine() { Lines().push_back(this); }
ServiceLine::~ServiceLine() { std::erase(Lines(), this); }

void ServiceLine::Script(std::string request, Mishap mishap) { Scripts()[std::move(request)] = mishap; }

std::string ServiceLine::NewToken() { return Digest::ToHex(Cipher::RandomBytes(TokenBytes)); }

void ServiceLine::Post(std::string_view request, Answer answer) {
  OnRequest(request);
  const Mishap mishap = TakeMishap(request);
  if (mishap.raises) throw std::runtime_error(Format("The service could not take {0}", request));
  if (!mishap.silent)
    _pending.push_back({std::move(answer), mishap, Time::frameCount(), Time::realTime() + mishap.delay});
}

void ServiceLine::PumpAll() {
  for (size_t i = 0; i < Lines().size(); ++i) Lines()[i]->Pump();
}

void ServiceLine::Pump() {
  // Only the front is looked at, so a delayed answer holds back those behind it. A request posted
  // from within an answer carries the present frame and so waits for a later one.
  while (!_pending.empty() && _pending.front().frame < Time::frameCount() &&
         _pending.front().dueTime <= Time::realTime()) {
    const Pending due = std::move(_pending.front());
    _pending.pop_front();
    Guarded(nullptr, [&] { due.answer(due.mishap); });
  }
}
