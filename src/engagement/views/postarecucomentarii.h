#pragma once

#include "engagement/comentariu.h"
#include "engagement/views/implicare.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// A review's stars: five, the first `numar` filled in the accent.
class Stele : public QWidget
{
    Q_OBJECT

public:
    explicit Stele(qint64 numar, QWidget *parinte = nullptr);
    qint64 numar() const { return m_numar; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    qint64 m_numar;
};

// The replies read under one comment, and a line for those the network counts but did not hand
// over.
class Raspunsuri : public QWidget
{
    Q_OBJECT

public:
    Raspunsuri(const QList<RaspunsComentariu> &lista, qint64 total, const QDateTime &acum, QWidget *parinte = nullptr);
    // "încă un răspuns pe rețea", "încă N răspunsuri pe rețea", or none when nothing is missing.
    static std::optional<QString> textInca(qint64 total, qint64 cititi);

protected:
    void paintEvent(QPaintEvent *eveniment) override;
};

// The post group: folded, one header line (thumbnail, title, counts, chevron); opened, every
// comment of the post with its marks, stars, text and replies.
class PostareCuComentarii : public CardImplicare
{
    Q_OBJECT

public:
    // `comentarii`: oldest first, never empty.
    PostareCuComentarii(QList<Comentariu> comentarii, bool deschisa, QSet<QString> rezolvate, std::function<void()> comuta,
                        QDateTime acum, QWidget *parinte = nullptr);

    // Shows new values; rebuilds only what changed.
    void seteaza(QList<Comentariu> comentarii, bool deschisa, QSet<QString> rezolvate, QDateTime acum);

    bool deschisa() const { return m_deschisa; }
    QAbstractButton *antet() const { return m_antet; }
    QWidget *lista() const { return m_lista; }

    // How many of the comments wait for an answer.
    static qint64 asteapta(const QList<Comentariu> &comentarii, const QSet<QString> &rezolvate);
    // The post's title: its text, or "Postarea de pe " and the network.
    static QString titlu(const Comentariu &primul);
    // "1 comentariu", "N comentarii", "1 review", "N review-uri": the first comment decides.
    static QString textNumar(const QList<Comentariu> &comentarii);
    // The mark of a comment in an open group: "ai răspuns", "rezolvat" or nothing.
    static QString marca(const Comentariu &comentariu, const QSet<QString> &rezolvate);

private:
    void construiesteAntetul();
    void construiesteLista();

    QList<Comentariu> m_comentarii;
    bool m_deschisa;
    QSet<QString> m_rezolvate;
    std::function<void()> m_comuta;
    QDateTime m_acum;
    QVBoxLayout *m_coloana;
    QAbstractButton *m_antet = nullptr;
    QWidget *m_lista = nullptr;
};

// The note on one network that hides its comments' texts until Meta verifies the application:
// how many each post has, with a button that opens the post.
class NotaAscunse : public CardImplicare
{
    Q_OBJECT

public:
    NotaAscunse(QString retea, QList<ComentariiAscunse> postari, QDateTime acum, QWidget *parinte = nullptr);

    static qint64 total(const QList<ComentariiAscunse> &postari);
    // The two sentences of the head.
    static QString textAntet(const QString &retea, qint64 total);
    static QString textExplicatie(const QString &retea);
    static QString textRand(const ComentariiAscunse &postare, const QDateTime &acum);

    // The rows are made a batch at a time: the first at once, the next when the page asks.
    bool completa() const { return m_facute >= m_postari.size(); }
    void adaugaRanduri();

private:
    QString m_numeRetea;
    QList<ComentariiAscunse> m_postari;
    QDateTime m_acum;
    QVBoxLayout *m_lista = nullptr;
    qsizetype m_facute = 0;
};
