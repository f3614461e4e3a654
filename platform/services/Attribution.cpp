/*
 * Imitates the install-attribution service by recording calls and delivering a scripted conversion
 * to the listener. InitSdk must succeed before StartSdk has any effect, and events and the device
 * id depend on the start. The listener is held as a plain pointer, so it must outlive the
 * deliveries still scheduled.
 */
#include "platform/services/Attribution.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace Platform::Attribution {
namespace {
constexpr const char* kArea = "Attribution";
}

std::string ConversionScript::Json() const {
  nlohmann::json j;
  if (kind == Kind::NonOrganic) {
    j["af_status"] = "Non-organic";
    j["media_source"] = mediaSource;
    j["campaign"] = campaign;
    // The inviter's id appears only in a non-organic conversion; an organic one ignores
    // mediaSource, campaign and invite.
    if (!invite.empty()) j["af_invite"] = invite;
  } else {
    j["af_status"] = "Organic";
  }
  j["is_first_launch"] = true;
  return j.dump();
}

LocalAttribution::LocalAttribution(ConversionScript script, std::string deviceId)
    : script_(std::move(script)), deviceId_(std::move(deviceId)) {}

void LocalAttribution::SetOneLinkCustomDomains(const std::vector<std::string>& domains) {
  Record("SetOneLinkCustomDomains");
  domains_ = domains;
}

void LocalAttribution::InitSdk(const std::string& devKey, const std::string& appId, IConversionListener* listener) {
  Record("InitSdk");
  if (devKey.empty() || appId.empty()) {
    // The service refuses to start without its keys.
    Log::Warning(kArea, "no developer key or application id: the service is not initialised");
    // Leaving devKey_ empty keeps initialised() false on a first call, so StartSdk will then do
    // nothing.
    return;
  }
  devKey_ = devKey;
  listener_ = listener;
}

void LocalAttribution::StartSdk() {
  Record("StartSdk");
  // A repeated start is ignored and schedules no second round of conversions.
  if (!initialised() || started_) return;
  started_ = true;
  if (!listener_ || script_.kind == ConversionScript::Kind::Never) return;
  // With delayMs 200 and times 2, deliveries come 200 and 400 ms after the start. Kind and text
  // are captured here, so a later SetScript does not alter them.
  for (int i = 0; i < script_.times; ++i)
    Later(script_.delayMs * (i + 1), [this, kind = script_.kind, json = script_.Json()] {
      if (kind == ConversionScript::Kind::Failure)
        listener_->OnConversionDataFail("conversion data not available");
      else
        listener_->OnConversionDataSuccess(json);
    });
}

void LocalAttribution::RequestTrackingAuthorization() {
  Record("RequestTrackingAuthorization");
  if (started_) ++trackingRequests_;
}

void LocalAttribution::SetCustomerUserId(const std::string& id) {
  Record("SetCustomerUserId");
  customerUserId_ = id;
}

std::string LocalAttribution::GetAppsFlyerId() {
  Record("GetAppsFlyerId");
  return started_ ? deviceId_ : std::string();
}

void LocalAttribution::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  Record("SendEvent " + name);
  if (!started_) {
    // Refused events are counted, not queued for sending after the start.
    ++refused_;
    return;
  }
  sent_.push_back({name, values});
}

}  // namespace Platform::Attribution
