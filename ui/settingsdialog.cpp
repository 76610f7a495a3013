/*
 * Lets the user rebind the keys of the menu-bar commands. There is one table row per named action,
 * showing its menu, its command, its pending keys, a one-key field and a Reset button. Every edit
 * goes through setKeys, which updates the row's pending keys, the Keys cell and the field, and
 * then looks for clashes again. The actions themselves change only when OK runs apply.
 * showConflicts keeps OK disabled while any key belongs to two rows. m_built stops that check from
 * running while the page is still being built.
 */
#include "ui/settingsdialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

#include "ui/keymap.h"

namespace vorka {

namespace {

// Column indices in the same order as the header labels set in buildKeyboardPage.
enum KeyColumn { MenuColumn, CommandColumn, KeysColumn, EditColumn, ResetColumn };

// Shows every key of the row, not just the first one the field can hold, in the platform's native
// notation.
QString keysText(const QList<QKeySequence> &keys)
{
    QStringList texts;
    for (const QKeySequence &key : keys)
        texts.append(key.toString(QKeySequence::NativeText));
    return texts.join(QStringLiteral(", "));
}

// A field that takes one key: the first key pressed is the key at once, with no wait for the
// chords that would follow it; the clear button leaves no key. `chosen` hears each change.
class KeyField : public QKeySequenceEdit {
public:
    explicit KeyField(QWidget *parent) : QKeySequenceEdit(parent)
    {
        setClearButtonEnabled(true);
        // Cleared by its button, or set from outside; a press reports its key itself.
        connect(this, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &keys) {
            // m_pressing hides the change that the base class emits during a press, since
            // keyPressEvent reports that key itself. Only the first key of a sequence set from
            // outside is passed on.
            if (!m_pressing && chosen)
                chosen(keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]));
        });
    }

    std::function<void(const QKeySequence &)> chosen;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        m_pressing = true;
        QKeySequenceEdit::keyPressEvent(event);
        m_pressing = false;
        const QKeySequence typed = keySequence();
        // A modifier alone is no key yet.
        if (typed.isEmpty())
            return;
        // Only the first key typed is kept. The field is reset to that key with its signals
        // blocked, so the lambda in the constructor does not report it a second time.
        const QKeySequence key(typed[0]);
        {
            const QSignalBlocker quiet(this);
            clear();
            setKeySequence(key);
        }
        if (chosen)
            chosen(key);
    }

private:
    bool m_pressing = false;
};

} // namespace

SettingsDialog::SettingsDialog(const QMenuBar &menuBar, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    // Each row starts from the action's current shortcuts, and those pending keys are what setKeys
    // edits until apply.
    for (const MenuCommand &item : menuCommands(menuBar)) {
        // A command without a name could not be kept between runs.
        if (!item.action->objectName().isEmpty())
            m_rows.append({item.action, item.menu, item.command, item.action->shortcuts()});
    }
    // The buttons exist before the page is built, so the showConflicts call at the end of the
    // constructor can reach the OK button.
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(buildKeyboardPage(), QStringLiteral("&Keyboard"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(m_buttons);
    resize(640, 520);
    // From here on, each setKeys also rechecks clashes. One check over all rows follows right
    // away.
    m_built = true;
    showConflicts();
}

QWidget *SettingsDialog::buildKeyboardPage()
{
    auto *page = new QWidget(this);
    m_table = new QTableWidget(int(m_rows.size()), 5, page);
    m_table->setObjectName(QStringLiteral("keyTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Menu"), QStringLiteral("Command"), QStringLiteral("Keys"),
                                        QStringLiteral("New key"), QString()});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_conflicts = new QLabel(page);
    for (int row = 0; row < m_rows.size(); ++row) {
        const QString &name = m_rows[row].action->objectName();
        m_table->setItem(row, MenuColumn, new QTableWidgetItem(m_rows[row].menu));
        m_table->setItem(row, CommandColumn, new QTableWidgetItem(m_rows[row].command));
        m_table->setItem(row, KeysColumn, new QTableWidgetItem);
        auto *edit = new KeyField(m_table);
        m_rows[row].edit = edit;
        edit->setObjectName(QStringLiteral("key_") + name);
        m_table->setCellWidget(row, EditColumn, edit);
        // row is captured by value. Typing or clearing sets the row to that single key or to none,
        // which drops any further keys the command had.
        edit->chosen = [this, row](const QKeySequence &key) {
            setKeys(row, key.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{key});
        };
        auto *reset = new QPushButton(QStringLiteral("Reset"), m_table);
        reset->setObjectName(QStringLiteral("reset_") + name);
        reset->setToolTip(QStringLiteral("Give the command its default keys"));
        m_table->setCellWidget(row, ResetColumn, reset);
        connect(reset, &QPushButton::clicked, this, [this, row] { setKeys(row, keymap::defaults(*m_rows[row].action)); });
        // Fills the Keys cell and the field from the action's current keys. No conflict check runs
        // yet, because m_built is still false.
        setKeys(row, m_rows[row].keys);
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setSectionResizeMode(CommandColumn, QHeaderView::Stretch);
    m_conflicts->setObjectName(QStringLiteral("keyConflicts"));
    m_conflicts->setWordWrap(true);
    m_conflicts->setStyleSheet(QStringLiteral("color: #b00000"));
    auto *resetAll = new QPushButton(QStringLiteral("Reset &all"), page);
    resetAll->setObjectName(QStringLiteral("resetAllKeys"));
    connect(resetAll, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < m_rows.size(); ++row)
            setKeys(row, keymap::defaults(*m_rows[row].action));
    });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_table);
    layout->addWidget(m_conflicts);
    layout->addWidget(resetAll, 0, Qt::AlignLeft);
    return page;
}

void SettingsDialog::setKeys(int row, const QList<QKeySequence> &keys)
{
    Row &entry = m_rows[row];
    entry.keys = keys;
    m_table->item(row, KeysColumn)->setText(keysText(keys));
    // The field shows the first key; setting it must not count as a key typed.
    const QKeySequence first = keys.value(0);
    if (entry.edit->keySequence() != first) {
        // Blocking signals keeps the field's chosen callback from calling setKeys back with only
        // this first key.
        const QSignalBlocker quiet(entry.edit);
        entry.edit->setKeySequence(first);
    }
    if (m_built)
        showConflicts();
}

void SettingsDialog::showConflicts()
{
    // Every command of the menu bar is in force wherever the focus is in the window.
    QMap<QString, QList<int>> owners;
    // Rows are grouped by the portable text of each key. For example, if rows 3 and 7 both hold
    // Ctrl+D, owners["Ctrl+D"] is {3, 7}, both Keys cells turn red, and the label names both
    // commands.
    for (int row = 0; row < m_rows.size(); ++row) {
        for (const QKeySequence &key : m_rows[row].keys)
            owners[key.toString(QKeySequence::PortableText)].append(row);
    }
    QStringList clashes;
    QList<bool> clashing(m_rows.size(), false);
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it->size() < 2)
            continue;
        QStringList names;
        for (int row : *it) {
            names.append(QStringLiteral("%1 → %2").arg(m_rows[row].menu, m_rows[row].command));
            clashing[row] = true;
        }
        clashes.append(QStringLiteral("%1 is the key of %2.")
                           .arg(QKeySequence(it.key()).toString(QKeySequence::NativeText), names.join(QStringLiteral(" and "))));
    }
    for (int row = 0; row < m_rows.size(); ++row)
        m_table->item(row, KeysColumn)->setForeground(clashing[row] ? QColor(0xb0, 0, 0) : palette().color(QPalette::Text));
    if (!clashes.isEmpty())
        clashes.append(QStringLiteral("Give one of them another key."));
    m_conflicts->setText(clashes.join(QLatin1Char(' ')));
    m_conflicts->setVisible(!clashes.isEmpty());
    // OK stays disabled until no key is shared, so apply never assigns a clashing set.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(clashes.isEmpty());
}

void SettingsDialog::apply()
{
    for (const Row &row : m_rows) {
        // Only actions whose pending keys differ from their current shortcuts are passed to
        // keymap::assign.
        if (row.keys != row.action->shortcuts())
            keymap::assign(*row.action, row.keys);
    }
}

} // namespace vorka
