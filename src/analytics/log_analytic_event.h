#pragma once
// Sends `eventName` with one parameter, `parameterName`, from an on-screen control. Each Log
// keeps its argument's type: a bool goes out as the string "true"/"false", an int as an
// integer, a float as a floating-point number, a string as itself. Registered as the
// operations "Log" (string), "LogBool", "LogInt" and "LogFloat", since an operation name binds
// one parameter type.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class LogAnalyticEvent : public Component {
public:
    GLINT_COMPONENT(LogAnalyticEvent);
    GLINT_SETTINGS(eventName, parameterName)

    // One operation name per argument type of the overloaded Log.
    template <class B>
    static void DescribeOperations(B& b) {
        b.operation("Log", static_cast<void (LogAnalyticEvent::*)(const std::string&)>(&LogAnalyticEvent::Log))
            .operation("LogBool", static_cast<void (LogAnalyticEvent::*)(bool)>(&LogAnalyticEvent::Log))
            .operation("LogInt", static_cast<void (LogAnalyticEvent::*)(int)>(&LogAnalyticEvent::Log))
            .operation("LogFloat", static_cast<void (LogAnalyticEvent::*)(float)>(&LogAnalyticEvent::Log));
    }
    std::string eventName;
    std::string parameterName;

    void Log(bool b);
    void Log(int i);
    void Log(float f);
    void Log(const std::string& s);

private:
    template <class V>
    void Send(V value);
};

}  // namespace glint
