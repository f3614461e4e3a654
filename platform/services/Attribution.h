#pragma once
// The install-attribution service as the game uses it, and our stand-in for it. The service is
// initialised with the deployment's developer key and application id and started; it then tells
// the game once per install how the player came (the conversion data, a JSON text) through the
// listener given at initialisation.
//
// The stand-in gives a stable device id, records what is sent, and delivers a conversion as told
// (organic, or non-organic with a media source, campaign and invite id; at once or delayed; once,
// twice or never; or a failure). Events sent before the start are refused, as the service drops
// them.
#include <map>
#include <string>
#include <vector>

#include "platform/services/StandIn.h"

namespace Platform::Attribution {

class IConversionListener {
 public:
  virtual ~IConversionListener() = default;
  virtual void OnConversionDataSuccess(const std::string& json) = 0;
  virtual void OnConversionDataFail(const std::string& error) = 0;
  virtual void OnAppOpenAttribution(const std::string& json) = 0;
  virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

class IAttributionService {
 public:
  virtual ~IAttributionService() = default;
  virtual void SetOneLinkCustomDomains(const std::vector<std::string>& domains) = 0;
  virtual void InitSdk(const std::string& devKey, const std::string& appId, IConversionListener* listener) = 0;
  virtual void StartSdk() = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  // Empty until the service has made one.
  virtual std::string GetAppsFlyerId() = 0;
  virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
  // Asks the device for leave to track it across apps; the service waits for the answer before it
  // reports the device's advertising id.
  virtual void RequestTrackingAuthorization() = 0;
};

struct ConversionScript {
  enum class Kind { Organic, NonOrganic, Failure, Never };
  Kind kind = Kind::Organic;
  int delayMs = 0;  // from the start to each delivery
  int times = 1;
  std::string mediaSource = "invite";
  std::string campaign = "friends";
  std::string invite;  // the inviter's id ("af_invite"), when not empty
  // The JSON text the script delivers.
  std::string Json() const;
};

class LocalAttribution final : public IAttributionService, public Services::StandInService {
 public:
  struct SentEvent {
    std::string name;
    std::map<std::string, std::string> values;
  };

  explicit LocalAttribution(ConversionScript script = {}, std::string deviceId = "1700000000000-7766554433221100");
  void SetScript(ConversionScript script) { script_ = std::move(script); }

  void SetOneLinkCustomDomains(const std::vector<std::string>& domains) override;
  void InitSdk(const std::string& devKey, const std::string& appId, IConversionListener* listener) override;
  void StartSdk() override;
  void SetCustomerUserId(const std::string& id) override;
  std::string GetAppsFlyerId() override;
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
  void RequestTrackingAuthorization() override;

  // How often the device was asked for leave to track (only a started service asks).
  int trackingRequests() const { return trackingRequests_; }
  bool started() const { return started_; }
  bool initialised() const { return !devKey_.empty(); }
  const std::string& customerUserId() const { return customerUserId_; }
  const std::vector<std::string>& domains() const { return domains_; }
  const std::vector<SentEvent>& sent() const { return sent_; }
  int refused() const { return refused_; }

 private:
  ConversionScript script_;
  std::string deviceId_;
  std::string devKey_;
  IConversionListener* listener_ = nullptr;
  bool started_ = false;
  std::string customerUserId_;
  std::vector<std::string> domains_;
  std::vector<SentEvent> sent_;
  int refused_ = 0;
  int trackingRequests_ = 0;
};

}  // namespace Platform::Attribution
