#pragma once

#include <type_traits>

#include "platform/cloud/cloud_store.h"
#include "platform/service_line.h"
#include "routine/waits/wait_builders.h"

/// The client of the cloud service. It holds the session, and carries each request to the store and its answer back.
class CloudService {
 public:
  bool IsClientLoggedIn() const { return !_sessionTicket.empty(); }
  void ForgetAllCredentials() { _sessionTicket.clear(); }

  /// Calls a member of the store on a later frame, and then one of the two callbacks. An answer that opens a session
  /// makes that the client's. `request` is the name by which tests script mishaps.
  template <class Answer, class... Parameters, class OnSuccess, class... Arguments>
  void Send(std::string_view request, Answer (CloudStore::*operation)(Parameters...), OnSuccess onSuccess,
            OnCloudError onError, Arguments... arguments) {
    Post(
        request, std::move(onError),
        [=](CloudStore& store, std::string& ticket) -> Delivery {
          if constexpr (std::is_void_v<Answer>) {
            (store.*operation)(arguments...);
            return OnCloudSuccess<>(onSuccess);
          } else {
            const Answer answer = (store.*operation)(arguments...);
            if constexpr (std::is_same_v<Answer, CloudLogin>) ticket = answer.sessionTicket;
            return [answer, deliver = OnCloudSuccess<Answer>(onSuccess)] {
              if (deliver) deliver(answer);
            };
          }
        },
        !std::is_same_v<Answer, CloudLogin>);
  }

  /// Each game has a store of its own, in a folder named after its title id.
  void SetStore(const std::filesystem::path& folder, const std::string& titleId) {
    _folder = folder.empty() ? folder : folder / titleId;
  }
  const std::filesystem::path& folder() const { return _folder; }

 private:
  /// Tells the caller, once the store is unlocked again.
  using Delivery = std::function<void()>;
  /// Runs with the store open. It may replace the session's ticket.
  using Work = std::function<Delivery(CloudStore& store, std::string& ticket)>;

  void Post(std::string_view request, OnCloudError onError, Work work, bool inSession);

  std::filesystem::path _folder;
  std::string _sessionTicket;
  ServiceLine _line;
};

/// The outcome of one request, for a routine to wait on. The callbacks share it with the routine, so that an answer
/// that comes after the wait has ended does no harm.
template <class... Answer>
class CloudReply {
 public:
  OnCloudSuccess<Answer...> OnSuccess() const {
    return [state = _state](const Answer&... answer) { state->answer.emplace(answer...); };
  }
  OnCloudError OnError() const {
    return [state = _state](const PlayFabError& error) { state->error = error; };
  }

  Wait Arrival() const {
    return [this] { return arrived(); };
  }
  Wait Within(float realSeconds) const { return Arrival() | Wait::For().RealSeconds(realSeconds); }
  /// For a routine that an answer wakes: one given while the routine was still making the request cannot wake it, so
  /// the routine then sleeps out the whole limit.
  Wait WakingWithin(float realSeconds) const {
    return arrived() ? Wait::For().RealSeconds(realSeconds) : Within(realSeconds);
  }

  bool arrived() const { return succeeded() || error(); }
  bool succeeded() const { return _state->answer.has_value(); }
  const auto& answer() const { return std::get<0>(_state->answer.value()); }
  const std::optional<PlayFabError>& error() const { return _state->error; }

 private:
  struct State {
    std::optional<std::tuple<Answer...>> answer;
    std::optional<PlayFabError> error;
  };

  std::shared_ptr<State> _state = std::make_shared<State>();
};
