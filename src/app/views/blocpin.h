#pragma once

#include <QWidget>

class QLabel;

// A title over a content widget, the way the PIN pad stands on the opening screen.
class BlocPin : public QWidget
{
    Q_OBJECT

public:
    BlocPin(const QString &nume, QWidget *continut, QWidget *parinte = nullptr);
    QString nume() const;
    QWidget *continut() const { return m_continut; }

private:
    QLabel *m_titlu;
    QWidget *m_continut;
};
