#pragma once

#include "server/programareserver.h"

#include <QColor>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QString>
#include <optional>

// One line under a connected network: how long its connection lasts, or that it no longer works.
class StareCheie : public QLabel
{
    Q_OBJECT

public:
    enum class Ton { expirare, stricat, secundar };
    struct Linie
    {
        QString text;
        Ton ton;
        QString indiciu; // the tooltip
    };

    // Nothing for a working connection without a known expiry.
    static std::optional<Linie> linie(const ConexiuneServer &conexiune, const QDateTime &acum,
                                      const QLocale &limba = QLocale());
    static QColor culoare(Ton ton, const QPalette &paleta);

    explicit StareCheie(QWidget *parinte = nullptr);
    // Compares with the time it is called at; the line does not change by itself as time passes.
    void setConexiune(const std::optional<ConexiuneServer> &conexiune);
};
