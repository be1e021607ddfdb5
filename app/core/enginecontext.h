// The contract between an engine and whoever runs it.
//
// - TEngineContext is what an engine receives: whether it was asked to stop,
//   its pauses, the activity text shown while it works and its progress.
//   Every part may be left empty: never stopped, pauses waited through the
//   fixed-pause seam (FixedPause, which tests record), no text, no progress.
// - TEngineOutcome is what it hands back: whether the sequence succeeded and
//   the messages to show, in order. The window shows them on its own thread
//   (ShowOutcome).
//
// An engine is a plain class without widgets: it runs on the worker, and in
// tests straight on the test's thread against the simulated line.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace morvell {

class TWorkerContext;

struct TEngineContext {
  // Pauses `ms`; false when the run was stopped meanwhile. Empty: FixedPause.
  std::function<bool(int ms)> sleep;
  std::function<void(const QString& text)> activity;
  std::function<void()> hideActivity;
  std::function<bool()> stopped;
  // How many steps are done, after each one.
  std::function<void(int done)> progress;

  bool Stopped() const { return stopped && stopped(); }
  // Pauses `ms` (0: only asks whether to go on); false when stopped.
  bool Pause(int ms) const;
  void Show(const QString& text) const {
    if (activity) activity(text);
  }
  void Hide() const {
    if (hideActivity) hideActivity();
  }
  void Progress(int done) const {
    if (progress) progress(done);
  }
};

// The context of a job on the worker: its stop flag; pauses through
// FixedPause in slices, so that a stop ends them within a quarter second;
// the activity text shown in the main window's activity label (posted).
TEngineContext WorkerEngineContext(TWorkerContext& worker);

enum class TEngineMessageKind {
  Error,        // the message window, error
  Information,  // the message window, information
  Exception,    // the standard error box for a raised error
  Box,          // the system's message box with its caption
  ErrorBox,     // the same with the error icon
};

struct TEngineMessage {
  TEngineMessageKind kind = TEngineMessageKind::Error;
  QString text;
  QString caption;  // Box and ErrorBox only
};

struct TEngineOutcome {
  bool ok = true;
  std::vector<TEngineMessage> messages;

  // A failed outcome with one error.
  static TEngineOutcome Failure(const QString& error) {
    TEngineOutcome outcome;
    outcome.Fail().Error(error);
    return outcome;
  }

  TEngineOutcome& Fail() {
    ok = false;
    return *this;
  }
  TEngineOutcome& Error(const QString& text) {
    messages.push_back({TEngineMessageKind::Error, text, {}});
    return *this;
  }
  TEngineOutcome& Info(const QString& text) {
    messages.push_back({TEngineMessageKind::Information, text, {}});
    return *this;
  }
  TEngineOutcome& Raise(const QString& text) {
    messages.push_back({TEngineMessageKind::Exception, text, {}});
    return *this;
  }
  TEngineOutcome& Box(const QString& caption, const QString& text) {
    messages.push_back({TEngineMessageKind::Box, text, caption});
    return *this;
  }
  TEngineOutcome& ErrorBox(const QString& caption, const QString& text) {
    messages.push_back({TEngineMessageKind::ErrorBox, text, caption});
    return *this;
  }
  // The texts alone, in order (tests).
  std::vector<QString> Texts() const;
};

// Shows the outcome's messages through the message service (main thread).
void ShowOutcome(const TEngineOutcome& outcome);

}  // namespace morvell
