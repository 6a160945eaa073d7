#pragma once

#include <QDialog>
#include <QString>

class Firma;
class QLabel;
class SchitaPostare;

// The publish confirmation sheet as it stands for now: the question and a way out. Nothing runs
// when it closes.
class ConfirmarePublicare : public QDialog
{
    Q_OBJECT

public:
    ConfirmarePublicare(Firma &firma, SchitaPostare &schita, QWidget *parinte = nullptr);

    // "Publici filmul?" for a film post, "Publici postarea?" otherwise.
    static QString titlu(const SchitaPostare &schita);

    QLabel *etichetaTitlu() const { return m_titlu; }

private:
    QLabel *m_titlu;
};
