/*
 * Runs a posted request against a store opened just for it, and turns whatever goes wrong into an
 * error for the caller. A scripted mishap takes the place of the work.
 */
#include "platform/cloud/cloud_service.h"

namespace {
constexpr int HttpServiceUnavailable = 503;
}

void CloudService::Post(std::string_view request, OnCloudError onError, Work work, bool inSession) {
  // The ticket is copied now, so the request acts for the session in which it was posted, even if
  // that has since been forgotten.
  _line.Post(request, [=, this, ticket = _sessionTicket](const ServiceLine::Mishap& mishap) {
    Delivery deliver;
    const auto fail = [&](PlayFabError error) {
      if (onError) deliver = [onError, error] { onError(error); };
    };

    try {
      if (mishap.error != 0 || mishap.httpStatus != 0) {
        const auto code =
            mishap.error != 0 ? static_cast<PlayFabErrorCode>(mishap.error) : PlayFabErrorCode::UnknownError;
        throw CloudRefusal({.code = code, .message = "The request went wrong", .httpStatus = mishap.httpStatus});
      }
      if (_folder.empty()) throw std::runtime_error("No store has been set");
      CloudStore store(_folder);
      if (inSession) store.Authenticate(ticket);
      deliver = work(store, _sessionTicket);
    } catch (const CloudRefusal& refusal) {
      // CloudRefusal is itself a runtime_error, so it must be caught first to keep its own code.
      fail(refusal.error);
    } catch (const std::runtime_error& trouble) {
      fail({.code = PlayFabErrorCode::ServiceUnavailable,
            .message = trouble.what(),
            .httpStatus = HttpServiceUnavailable});
    }
    // The store has been closed by now, so a callback may lead to another request without meeting
    // its lock.
    if (deliver) deliver();
  });
}
