#pragma once

#include "platform/eroare.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>

class QLocalServer;
class QLockFile;

// The running instance of the build lives but has not answered a later launch for as long as it
// may: the sentence says which process it is and how to end it.
class EroareInstantaBlocata : public Eroare
{
public:
    using Eroare::Eroare;
};

// One running process per build and user. The first launch holds a lock and listens on a local
// socket; every later launch of the same build hands itself over to it and exits: a plain launch
// asks for the main window, a launch by the browser at the end of a web sign-in also carries the
// callback address. Lock and socket live in the user's private runtime folder.
class InstantaUnica : public QObject
{
    Q_OBJECT

public:
    explicit InstantaUnica(const QString &identificator, QObject *parinte = nullptr);
    ~InstantaUnica() override;

    // The first argument that is an address of `schema`, if any.
    static QUrl adresaDinArgumente(const QStringList &argumente, const QString &schema);

    // Starts taking the build's lock on another thread, for a launch to call before it makes its
    // application object: the check (and the removal of a lock left by an instance that ended)
    // then overlaps the window system's set-up, and `preia` of this build waits for its answer.
    static void incepePreluarea(const QString &identificator);

    // Becomes the running instance of the build: true when no other process of it runs (a lock
    // left by one that ended does not count); from then on later launches reach this object (at a
    // launch, once its first window is painted).
    bool preia();
    // Hands this launch to the running instance: `adresa` is a callback address, or empty for a
    // plain launch. True when the instance took it (the caller then exits). While the process
    // holding the lock lives it waits for it to listen, well past a slow start; false at once
    // when the holder has ended (the caller may then `preia` the lock itself). A holder still
    // silent after `asteptareMaximaMs` throws `EroareInstantaBlocata` and is left alone.
    bool trimiteInstanteiPornite(const QUrl &adresa);

    // The pause between two tries of a waiting launch, and how long it waits at most; tests
    // shorten them.
    static void setPauzaIntreIncercari(int milisecunde);
    static void setAsteptareMaxima(int milisecunde);
    static constexpr int asteptareMaximaImplicitaMs = 15000;

    // What a launch says of a holder that does not answer: its program, its process number and
    // the command that ends it.
    static QString textFaraRaspuns(const QString &program, qint64 pid);

    QString caleSocket() const { return m_cale; }

signals:
    // A later launch, with or without an address: the main window is wanted.
    void lansare();
    // The callback address a later launch carried.
    void adresaPrimita(const QUrl &adresa);

private:
    void asculta();
    void citesteLansari();
    static QString caleSocketPentru(const QString &identificator);

    QString m_cale;
    std::unique_ptr<QLockFile> m_blocare;
    QLocalServer *m_server = nullptr;
};
