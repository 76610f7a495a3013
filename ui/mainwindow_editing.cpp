// Editing the table in place, its popup menu and the stopwatch: their own classes attach to the
// window's controls here.
#include <QLabel>

#include "ui/celleditors.h"
#include "ui/mainwindow.h"
#include "ui/rangeslider.h"
#include "ui/rowmenu.h"
#include "ui/stopwatch.h"

namespace vorka {

void MainWindow::attachEditing()
{
    new CellEditors(*this);
    new RowMenu(*this);
}

} // namespace vorka
