#pragma once

#include <QObject>

namespace vorka {

class RowMenu;
struct WindowParts;

// The Edit menu's tools over the whole document, after its own items: whole rows (RowCommands,
// also in the row menu), Find (a bar under the window) and the spelling check. What they did
// goes to the status bar.
class EditTools : public QObject {
    Q_OBJECT

public:
    EditTools(const WindowParts &parts, RowMenu &rowMenu);
};

} // namespace vorka
