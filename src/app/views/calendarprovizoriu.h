#pragma once

#include "model/campanie.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programareserver.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

// Until the real calendar stands: the business's campaign posts as a plain list, each with its
// moment, its title, the state of its job, the job's error and note lines, and the two actions
// "Programează postarea" and "Deschide".
class CalendarProvizoriu : public QWidget
{
    Q_OBJECT

public:
    struct Servicii
    {
        std::function<QCoro::Task<QList<Campanie>>()> campanii;
        std::function<QCoro::Task<QList<ProgramareServer>>(QUuid)> citesteProgramari;
        std::function<QList<PostariAmanate::Film>()> amanate;
        std::function<QCoro::Task<QStringList>(QUuid)> trimiteConturile;
        std::function<QCoro::Task<bool>(PostareCampanie, Campanie, QUuid, bool)> programeaza;

        static Servicii aplicatiei();
    };

    CalendarProvizoriu(QUuid idSeif, QString numeFirma, Servicii servicii = Servicii::aplicatiei(),
                       QWidget *parinte = nullptr);

    // A campaign belongs to every business when it names none.
    static bool aFirmei(const Campanie &campanie, const QString &numeFirma);
    // The job a post shows: its live server job, else its deferred entry as a job "amanat" that
    // becomes due when the post comes within the server's window; a cancelled job counts as none.
    static std::optional<ProgramareServer> programareaPostarii(const QString &id,
                                                               const QList<ProgramareServer> &programari,
                                                               const QList<PostariAmanate::Film> &amanate);
    static QString insigna(const ProgramareServer &programare);
    static QString momentAfisat(const PostareCampanie &postare);

    bool incarca() const { return m_incarca; }

public slots:
    QCoro::Task<> reimprospateaza();

signals:
    void deschidePostare(QString folderCampanie, QString idPostare);
    // After each reading of the list.
    void reimprospatat();

protected:
    void showEvent(QShowEvent *eveniment) override;

private:
    QCoro::Task<> programeaza(PostareCampanie postare, Campanie campanie);
    void construieste(const QList<Campanie> &campanii, const QList<ProgramareServer> &programari,
                      const QList<PostariAmanate::Film> &amanate, const QString &eroareCitire);

    QUuid m_idSeif;
    QString m_numeFirma;
    Servicii m_servicii;
    QVBoxLayout *m_lista = nullptr;
    bool m_incarca = false;
};
