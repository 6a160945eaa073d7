#pragma once

#include "scheduling/postarepublicata.h"
#include "statistics/cifrepostare.h"

#include <QWidget>
#include <functional>

class Firma;

// The statistics of a business's campaigns, inside its statistics page.
class StatisticiCampanii : public QWidget
{
    Q_OBJECT

public:
    StatisticiCampanii(Firma &firma, std::function<void(const PostarePublicata &)> adaugat, QWidget *parent = nullptr);

    // Called by the page whenever its log or post figures change.
    void seteazaDate(const QList<PostarePublicata> &jurnal, const InstantaneuPostari &cifre);
};
