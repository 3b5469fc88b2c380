#pragma once

#include "engine/engine.h"

/// The way to one of the services that stand in for a platform's own. Like a real one it answers on a later frame, in
/// the order of the requests. Answers that are still on their way go with the line.
class ServiceLine {
 public:
  /// What a test lets go wrong with a request.
  struct Mishap {
    uint32_t error = 0;  ///< The service's own code; 0 is none.
    int httpStatus = 0;
    float delay = 0.f;  ///< Real seconds.
    bool silent = false;
    bool raises = false;  ///< The request is not taken: the call throws, as a platform's own may.
    int after = 0;        ///< So many requests of the name pass first.
    int times = 1;
  };
  using Answer = std::function<void(const Mishap&)>;

  static void Script(std::string request, Mishap mishap);
  /// Hears the name of every request that is sent on any line.
  static inline Event<std::string_view> OnRequest;

  /// A random text that cannot be guessed, such as services hand out as proof.
  static std::string NewToken();

  ServiceLine();
  ServiceLine(const ServiceLine&) = delete;
  ~ServiceLine();

  void Post(std::string_view request, Answer answer);
  /// Delivers what is due on every line.
  static void PumpAll();

 private:
  struct Pending {
    Answer answer;
    Mishap mishap;
    int frame;
    float dueTime;
  };

  void Pump();

  std::deque<Pending> _pending;
};
