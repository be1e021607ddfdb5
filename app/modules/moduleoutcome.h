// What a module engine hands back to its window: the messages to show, in
// order, and whether the sequence succeeded; and what it needs from whoever
// runs it (its pauses and the activity text). Engines run on the worker;
// the window shows the messages on its own thread (ShowOutcome).
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace morvell {

enum class TModuleMessageKind {
  Error,        // the message window, error
  Information,  // the message window, information
  Exception,    // the standard error box for a raised error
  Box,          // the system's message box with its caption
};

struct TModuleMessage {
  TModuleMessageKind kind = TModuleMessageKind::Error;
  QString text;
  QString caption;  // Box only
};

struct TModuleOutcome {
  bool ok = true;
  std::vector<TModuleMessage> messages;

  TModuleOutcome& Fail() {
    ok = false;
    return *this;
  }
  TModuleOutcome& Error(const QString& text) {
    messages.push_back({TModuleMessageKind::Error, text, {}});
    return *this;
  }
  TModuleOutcome& Info(const QString& text) {
    messages.push_back({TModuleMessageKind::Information, text, {}});
    return *this;
  }
  TModuleOutcome& Raise(const QString& text) {
    messages.push_back({TModuleMessageKind::Exception, text, {}});
    return *this;
  }
  TModuleOutcome& Box(const QString& caption, const QString& text) {
    messages.push_back({TModuleMessageKind::Box, text, caption});
    return *this;
  }
};

// Shows the outcome's messages through the message service (main thread).
void ShowOutcome(const TModuleOutcome& outcome);

struct TModuleSteps {
  // Pauses `ms`; false when the run was stopped meanwhile.
  std::function<bool(int ms)> sleep;
  std::function<void(const QString& text)> activity;
  std::function<void()> hideActivity;

  bool Pause(int ms) const { return sleep ? sleep(ms) : true; }
  void Show(const QString& text) const {
    if (activity) activity(text);
  }
  void Hide() const {
    if (hideActivity) hideActivity();
  }
};

// A number typed into an edit, truncated toward zero and taken as the nearer
// limit outside low..high.
long long TruncatedField(double value, long long low, long long high);

}  // namespace morvell
