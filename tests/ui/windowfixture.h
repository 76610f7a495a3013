#pragma once

#include <memory>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemediaplayer.h"
#include "tests/doubles/fakemessageboxes.h"
#include "tests/support/testsettings.h"
#include "ui/filecommands.h"
#include "ui/formpanel.h"
#include "ui/mainwindow.h"
#include "ui/picturebutton.h"
#include "ui/rangecontroller.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/twips.h"
#include "ui/videopreview.h"

// n subtitles, each 2 s long every 3 s from 3 s on; every third one has two lines.
QByteArray generatedSrt(int count);

// One window over the stand-ins, with a folder for the files a test writes.
struct WindowFixture {
    TestSettings settings;
    vorka::FakeMediaPlayer player;
    vorka::FakeFileDialog dialog;
    vorka::FakeMessageBoxes messages;
    std::unique_ptr<vorka::MainWindow> window;
    QTemporaryDir folder;

    // settingsFrom: the settings folder of an earlier fixture, for a later start of the program.
    explicit WindowFixture(const QString &settingsFrom = {})
        : settings(settingsFrom), window(std::make_unique<vorka::MainWindow>(player, dialog, messages))
    {
        window->show();
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    QString write(const QString &name, const QByteArray &content) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path(name)));
        file.write(content);
        return path(name);
    }

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    QString text(const char *name) const
    {
        if (auto *label = window->findChild<QLabel *>(QString::fromLatin1(name)))
            return label->text();
        return child<QLineEdit>(name)->text();
    }
    bool enabled(const char *name) const { return child(name)->isEnabled(); }
    void click(const char *name) const { QTest::mouseClick(child(name), Qt::LeftButton); }

    // A cell as the table holds it (texts with their CR LF line breaks).
    QString cell(int row, vorka::Column column) const
    {
        const vorka::SubtitleModel &model = window->model();
        return model.data(model.indexOf(row, column), Qt::EditRole).toString();
    }
    // Rows of the table with its header.
    int rows() const { return window->model().document().subtitleCount() + 1; }
    // Every subtitle's "start-end", in order.
    QStringList times() const
    {
        QStringList all;
        for (int row = 1; row < rows(); ++row)
            all << cell(row, vorka::Column::Start) + QLatin1Char('-') + cell(row, vorka::Column::End);
        return all;
    }
    // Opens generatedSrt(count) as film.srt, with a stand-in film.mp4 beside it when asked, and
    // makes the window active so that keys reach it; the messages of opening are forgotten.
    QString openActive(int count, bool withVideo = false)
    {
        if (withVideo)
            write(QStringLiteral("film.mp4"), "x");
        const QString srt = write(QStringLiteral("film.srt"), generatedSrt(count));
        window->files().OpenFromCommandLine(srt);
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the window did not become active");
        messages.clear();
        return srt;
    }
    // A key as the user presses it: to the control with the focus, or the window.
    void press(QKeyCombination keys) const
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    }
    // Writes a cell as the cell editors do: one undo step.
    bool setCell(int row, vorka::Column column, const QString &text) const
    {
        vorka::SubtitleModel &model = window->model();
        return model.setData(model.indexOf(row, column), text);
    }
};


// "HH:MM:SS,mmm" of a millisecond count.
QString timeCode(long long milliseconds);
