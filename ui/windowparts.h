#pragma once

class QMainWindow;
class QUndoStack;

namespace vorka {

class CellEditors;
class FileCommands;
class FileDialog;
class FormPanel;
class MessageBoxes;
class RangeController;
class StatusLine;
class SubtitleModel;
class VideoPreview;
class WindowMenus;
class WindowPlacement;

// The window's shared parts, handed to each object that builds a menu's worth of commands on
// them. The window builds them all, and the menu bar, before it builds those menus.
struct WindowParts {
    QMainWindow &window;
    FormPanel &form;
    SubtitleModel &model;
    QUndoStack &undoStack;
    RangeController &range;
    VideoPreview &preview;
    CellEditors &cellEditors;
    StatusLine &status;
    WindowPlacement &placement;
    FileCommands &files;
    WindowMenus &menus;
    FileDialog &fileDialog;
    MessageBoxes &messages;
};

} // namespace vorka
