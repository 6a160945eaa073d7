#pragma once

#include <QPushButton>
#include <functional>
#include <optional>

// A button that lets the user choose the main folder with the system's folder chooser and stores
// the chosen path, as it stands, under "folderPrincipal". Nothing is created or examined here:
// the folder service makes the businesses' folders when they are needed.
class AlegeFolder : public QPushButton
{
    Q_OBJECT

public:
    explicit AlegeFolder(const QString &titlu, QWidget *parinte = nullptr);

    // The chooser: the chosen folder's path, or none when the user cancelled. The system's folder
    // dialog unless a test gives its own.
    using Alegator = std::function<std::optional<QString>(QWidget *parinte, const QString &inceput)>;
    static void folosesteAlegator(Alegator alegator);

    // The chooser is open.
    bool alege() const { return m_alege; }

    // Opens the chooser and stores what was chosen.
    void alegeFolderul();

private:
    bool m_alege = false;
};
