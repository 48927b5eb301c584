/*
 * Converts each Log overload's argument to a string, a 64-bit integer or a double and passes it to
 * one shared template, which checks both names and sends the event.
 */
#include "analytics/log_analytic_event.h"

#include <cstdint>

#include "platform/scene/log.h"
#include "platform/services/analytics_service.h"

namespace glint {

template <class V>
void LogAnalyticEvent::Send(V value) {
    if (eventName.empty() || parameterName.empty()) {
        // Qualified with the namespace because plain Log would find this class's own overloads
        // here.
        glint::Log::Error("LogAnalyticEvent: eventName and parameterName must both be set; nothing sent",
                          DescribeComponent(this));
        return;
    }
    Analytics::CustomEvent(eventName, {{parameterName, AnalyticsValue(std::move(value))}});
}

void LogAnalyticEvent::Log(bool b) { Send(std::string(b ? "true" : "false")); }
void LogAnalyticEvent::Log(int i) { Send(static_cast<int64_t>(i)); }
void LogAnalyticEvent::Log(float f) { Send(static_cast<double>(f)); }
void LogAnalyticEvent::Log(const std::string& s) { Send(s); }

}  // namespace glint
