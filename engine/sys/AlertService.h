#pragma once
#include <memory>
#include <string>
#include <vector>

namespace talvi {

// Modal alert boxes. SDL message boxes block and ignore SIGTERM, so they only ever run behind this
// service; tests install a recorder instead.
class AlertService {
  public:
    virtual ~AlertService() = default;
    virtual void alert(const std::string& title, const std::string& message) = 0;

    static AlertService& current();
    // Replaces the service; null restores the default (SDL box, or standard error without a display).
    static void install(std::shared_ptr<AlertService> service);
    // Replaces that default: test programs make it one that never opens a box.
    static void installDefault(std::shared_ptr<AlertService> service);
};

// Writes "title: message" to standard error and goes on.
class StderrAlertService : public AlertService {
  public:
    void alert(const std::string& title, const std::string& message) override;
};

// Shows an SDL message box when a video driver with a display is running, else writes to standard error.
class SdlAlertService : public AlertService {
  public:
    void alert(const std::string& title, const std::string& message) override;
};

// Keeps every alert for tests to read.
class RecordingAlertService : public AlertService {
  public:
    struct Alert {
        std::string title, message;
    };
    std::vector<Alert> alerts;
    void alert(const std::string& title, const std::string& message) override {
        alerts.push_back({title, message});
    }
};

} // namespace talvi
