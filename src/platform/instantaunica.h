#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>

class QLocalServer;
class QLockFile;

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
    // holding the lock lives it waits for it to listen, however long its start takes; false at once
    // when the holder has ended (the caller may then `preia` the lock itself).
    bool trimiteInstanteiPornite(const QUrl &adresa);

    // The pause between two tries of a waiting launch; tests shorten it.
    static void setPauzaIntreIncercari(int milisecunde);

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
