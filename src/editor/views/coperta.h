#pragma once

class QWidget;
class SchitaPostare;

// The three ways the cover of a film post changes, shared by the editor's cover panel and the
// per-network panel, so both always agree on which image is the cover.

// The film's frame becomes the cover; the own image, if any, is kept for later.
void alegeCopertaCadru(SchitaPostare &schita);
// An own image that is loaded but not in use becomes the cover without asking; otherwise the
// user picks one image file, which becomes the cover. Cancelling changes nothing.
void alegeCopertaProprie(SchitaPostare &schita, QWidget *parinte = nullptr);
// Forgets the own image and its file; the frame becomes the cover.
void stergeCopertaProprie(SchitaPostare &schita);

#include "model/retea.h"

#include <QFuture>
#include <QString>

class Firma;

// A file dropped on the editor's cover boxes: it becomes the cover, and the business's library
// keeps a copy among its covers (unless it already lies in the business's folder).
QFuture<void> primesteCopertaEditor(SchitaPostare &schita, const QString &cale, Firma &firma);
// A file dropped on a network panel's cover: it becomes the cover, except for TikTok, which only
// takes a frame of the film; nothing goes to the library here.
void primesteCopertaRetea(SchitaPostare &schita, Retea retea, const QString &cale);
