#pragma once

#include <QWidget>

// Plays one film file with simple controls, the picture fitted with its proportions kept. It
// starts when first shown; when it goes away the sound stops with it. The player itself is opened
// from its module here, on the first film played; if that fails the view says why instead.
class RedareFilm : public QWidget
{
    Q_OBJECT

public:
    explicit RedareFilm(const QString &fisier, QWidget *parinte = nullptr);

    QString fisier() const { return m_fisier; }

private:
    QString m_fisier;
};
