/*
 * An empty widget: the constructor keeps only the parent, and data handed in later changes
 * nothing.
 */
#include "views/statistici/statisticicampanii.h"

#include "model/firma.h"

StatisticiCampanii::StatisticiCampanii(Firma &, std::function<void(const PostarePublicata &)>, QWidget *parent)
    : QWidget(parent)
{
}

void StatisticiCampanii::seteazaDate(const QList<PostarePublicata> &, const InstantaneuPostari &)
{
}
