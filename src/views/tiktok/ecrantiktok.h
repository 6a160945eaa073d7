#pragma once

#include "publishing/staretiktok.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

// The TikTok window: the post's caption and film, and the account it goes to. One is open at a
// time. This first form reads the account and shows what will be posted; it has no posting
// controls yet.
class EcranTikTok : public QWidget
{
    Q_OBJECT

public:
    // Opens the window for `plecare`. While a window is sending, it only comes to the front and
    // the new post is ignored; otherwise any open window closes and a new one reads the account.
    static void deschide(const PlecareTikTok &plecare);
    // The open window, if any.
    static EcranTikTok *deschis();

    explicit EcranTikTok(const PlecareTikTok &plecare, QWidget *parinte = nullptr);

    StareEcranTikTok &stare() { return *m_stare; }

private:
    void arataFaza();

    StareEcranTikTok *m_stare;
    QLabel *m_faza;
    QLabel *m_cont;
};
