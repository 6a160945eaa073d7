#pragma once

#include "model/retea.h"

#include <QDialog>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class DepozitFirme;
class Firma;
class QLabel;
class QLineEdit;
class QPushButton;

// The round logo target of the new-business sheet: a click picks a file, a drop hands one over.
class TintaSigla : public QWidget
{
    Q_OBJECT

public:
    explicit TintaSigla(QWidget *parinte = nullptr);
    void setPrevizualizare(const std::optional<QImage> &imagine);
    bool tinta() const { return m_tinta; }
    QSize sizeHint() const override { return {72, 72}; }

signals:
    void clic();
    // The first file of a drop; the answer says whether it was taken.
    void fisierLasat(const QString &cale, bool *primit);

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    void dragEnterEvent(QDragEnterEvent *eveniment) override;
    void dragLeaveEvent(QDragLeaveEvent *eveniment) override;
    void dropEvent(QDropEvent *eveniment) override;

private:
    std::optional<QImage> m_imagine;
    bool m_tinta = false;
};

// The sheet in which a business is added: its name, an optional logo and its networks. "Adaugă"
// creates the record, makes its working folder, copies the logo in and hands the business over;
// a folder or logo that cannot be made leaves the business added all the same.
class FirmaNoua : public QDialog
{
    Q_OBJECT

public:
    FirmaNoua(DepozitFirme &depozit, std::function<void(Firma *)> laAdaugare, QWidget *parinte = nullptr);

    // Opens the file picker (tests replace it).
    static std::function<QString(QWidget *)> &alegeFisier();

    QString nume() const;
    const QSet<Retea> &retele() const { return m_retele; }
    const std::optional<QString> &logo() const { return m_logo; }
    const std::optional<QImage> &previzualizare() const { return m_previzualizare; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    QLineEdit *campNume() const { return m_campNume; }
    QPushButton *butonAdauga() const { return m_adauga; }
    QPushButton *butonScoate() const { return m_scoate; }
    TintaSigla *tinta() const { return m_tinta; }

    void alegeSigla();
    bool preiaSigla(const QString &cale);
    void scoateSigla();
    void adauga();
    void renunta();

private:
    void reimprospateaza();

    DepozitFirme &m_depozit;
    std::function<void(Firma *)> m_laAdaugare;
    QSet<Retea> m_retele;
    std::optional<QString> m_logo;
    std::optional<QImage> m_previzualizare;
    std::optional<QString> m_eroare;

    QLineEdit *m_campNume;
    TintaSigla *m_tinta;
    QLabel *m_indiciu;
    QPushButton *m_scoate;
    QPushButton *m_adauga;
};
