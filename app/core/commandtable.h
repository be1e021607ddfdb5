// The main window's button bar and menu items: captions, hints, and which
// items are production-only or kept hidden.
#pragma once

#include "core/commandid.h"

#include <QString>

namespace morvell {

struct TBarButtonRow {
  const char* caption;
  const char* objectName;  // empty: the button gets a name of its own
  const char* hint;
  const char* menu;        // empty: the button runs an action
};

struct TCommandRow {
  TCommand command;
  const char* name;     // the command's name in the window registry and the item's objectName
  const char* menu;     // "(button)" for the button actions
  const char* submenu;  // empty, or the caption of the submenu holding the item
  const char* caption;
  const char* hint;
  bool hidden;
  bool production;
};

int BarButtonCount();
const TBarButtonRow& BarButton(int index);
int CommandCount();
const TCommandRow& CommandRowAt(int index);
const TCommandRow& CommandRowOf(TCommand command);
// The registry name of a command ("Journals", "RK3741", ...).
QString CommandName(TCommand command);

}  // namespace morvell
