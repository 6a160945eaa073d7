#pragma once

#include "model/campanie.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <qcoro/qcorotask.h>

// The campaigns of one business as the calendar shows them, with the lines that say why some
// campaign folders are left out. Setters store an equal list silently, so a reload that finds the
// folders as they were redraws nothing.
class StareCampanii : public QObject
{
    Q_OBJECT

public:
    explicit StareCampanii(QObject *parinte = nullptr);
    // `demo` leaves out the notes on other businesses' campaigns.
    explicit StareCampanii(bool demo, QObject *parinte = nullptr);
    ~StareCampanii() override;

    const QList<Campanie> &campanii() const { return m_campanii; }
    const QStringList &erori() const { return m_erori; }
    bool scaneaza() const { return m_scanare != nullptr; }

    void schimbaCampanii(const QList<Campanie> &campanii);
    void schimbaErori(const QStringList &erori);

    // Scans every campaign folder off the GUI thread, one scan at a time, and keeps the
    // business's campaigns; a result for a business that was replaced meanwhile is dropped.
    // Never fails: problems become lines of `erori`.
    QCoro::Task<> incarca(QString numeFirma);
    // The same on the calling thread.
    void incarcaAcum(const QString &numeFirma);

    // What a scan gives for one business: its campaigns and the lines to show.
    static std::pair<QList<Campanie>, QStringList> alegeFirma(const QList<Campanie> &scanate,
                                                               const QStringList &eroriScanare,
                                                               const QString &numeFirma, bool demo);
    // Case and diacritics folded without touching spaces at either end.
    static QString pliaza(const QString &text);

    // The campaign's colour in the calendar: its stored colour, else the palette entry of its place.
    QColor culoare(const Campanie &campanie) const;

signals:
    void campaniiChanged();
    void eroriChanged();
    void scanTerminata();

private:
    void terminaScanarea();

    bool m_demo;
    QList<Campanie> m_campanii;
    QStringList m_erori;
    // Set while a scan runs; a load that comes meanwhile waits for its future, which also ends when
    // this state goes, so that no wait outlives it.
    std::shared_ptr<QPromise<void>> m_scanare;
    QString m_firmaCeruta;
    // The last scan taken in and what was picked from it for which business: a scan that hands
    // back the very same lists needs no picking again.
    struct Alegere
    {
        QList<Campanie> scanate;
        QStringList eroriScanare;
        QString firma;
        QList<Campanie> campanii;
        QStringList erori;
        // What the watch of the campaign roots had counted before the scan, and when it ran.
        std::optional<quint64> generatie;
        std::chrono::steady_clock::time_point scanata;
    };
    Alegere m_alegere;
};
