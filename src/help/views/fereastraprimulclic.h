#pragma once

#include <QWidget>

// An auxiliary window (help, update, TikTok posting) on which the first click acts at once, even
// while the application is in the background. The X11 and Wayland platforms already deliver that
// click to an inactive window, so nothing is held back here; the class is the mark by which the
// main window's back and forward gestures and side buttons leave these windows alone.
class FereastraPrimulClic : public QWidget
{
    Q_OBJECT

public:
    explicit FereastraPrimulClic(QWidget *parinte = nullptr);
};
