#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "common/system/misc.h"
#include "reflection/serializer/save_load.h"

namespace {

constexpr long TimeoutSeconds = 1;

using Request = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

Request AnonymousRequest(const std::string& url) {
  if (!url.starts_with("ftp://")) throw std::invalid_argument("Not an FTP address: " + url);
  Request request(curl_easy_init(), curl_easy_cleanup);
  if (!request) throw std::runtime_error("Cannot start an FTP request");
  curl_easy_setopt(request.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(request.get(), CURLOPT_USERNAME, "anonymous");
  curl_easy_setopt(request.get(), CURLOPT_PASSWORD, "");
  curl_easy_setopt(request.get(), CURLOPT_CONNECTTIMEOUT, TimeoutSeconds);
  curl_easy_setopt(request.get(), CURLOPT_SERVER_RESPONSE_TIMEOUT, TimeoutSeconds);
  return request;
}

// The slot saves back their files up through these.
[[maybe_unused]] const bool installedForSlotSaves = [] {
  SlotSaves::SaveLoad::ftp() = {Misc::TryMakeFTPFolder, Misc::TryCopyLocalFileToFTP};
  return true;
}();

}  // namespace

void Misc::TryMakeFTPFolder(const std::string& url) {
  // Entering the folder with this option set sends "MKD" for it when it is missing.
  const Request request = AnonymousRequest(url.ends_with('/') ? url : url + '/');
  curl_easy_setopt(request.get(), CURLOPT_FTP_CREATE_MISSING_DIRS, long{CURLFTP_CREATE_DIR});
  curl_easy_setopt(request.get(), CURLOPT_NOBODY, 1L);
  curl_easy_perform(request.get());
}

void Misc::TryCopyLocalFileToFTP(const std::string& path, const std::string& url) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw std::runtime_error("Cannot read " + path);

  const Request request = AnonymousRequest(url);
  curl_easy_setopt(request.get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(request.get(), CURLOPT_READDATA, file.get());
  curl_easy_setopt(request.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(std::filesystem::file_size(path)));
  if (const CURLcode result = curl_easy_perform(request.get()); result != CURLE_OK) {
    throw std::runtime_error("Cannot upload " + path + ": " + curl_easy_strerror(result));
  }
}
