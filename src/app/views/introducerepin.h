#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVariantAnimation;
class RandPuncte;

// The PIN entry of the opening screen: four dots and one line of text, digits from the keyboard.
// It checks the stored PIN, or lets the user choose one and type it again when none is stored.
// Failed tries and the lock after five of them are kept by GardaPin for the whole process.
class IntroducerePin : public QWidget
{
    Q_OBJECT

public:
    // `seifIndisponibil`: the secret store could not be read; its sentence is shown, digits are
    // refused and no new PIN is offered, since that would let anyone replace the PIN while the
    // store is locked. Each digit tries the store again.
    enum class Etapa { verifica, alege, confirma, seifIndisponibil };
    Q_ENUM(Etapa)

    static constexpr int asteptareVerificareMs = 120;
    static constexpr int durataTremurMs = 320;

    explicit IntroducerePin(QWidget *parinte = nullptr);

    Etapa etapa() const { return m_etapa; }
    QString cifre() const { return m_cifre; }
    // The line under the dots: the message when there is one, else the stage's prompt.
    QString textAfisat() const;
    bool areMesaj() const { return !m_mesaj.isEmpty(); }
    qreal tremur() const;

    static QString indemn(Etapa etapa);

signals:
    // The PIN was right, or a new PIN was saved.
    void succes();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // True when the key was taken.
    bool laTasta(QKeyEvent *e);
    void trimite();
    void gresit(const QString &text);
    void stabilesteEtapaDinSeif();
    void actualizeaza();

    Etapa m_etapa = Etapa::alege;
    QString m_cifre;
    QString m_ales;
    QString m_mesaj;

    RandPuncte *m_puncte;
    QLabel *m_linie;
    QVariantAnimation *m_tremur;
};
