#pragma once

#include <QEasingCurve>

// A damped spring as an easing curve: `raspuns` is the period of the undamped spring in seconds
// and `amortizare` the damping fraction (1 settles without overshoot).
namespace Arc {

// Position at `t` seconds of a spring released from 0 towards 1.
double pozitie(double raspuns, double amortizare, double t);
// How long the spring takes to settle within a thousandth of its target, in seconds.
double durata(double raspuns, double amortizare);

// The curves of the section menu: the hover (0.38 s, 0.58) and the selection (0.42 s, 0.75).
QEasingCurve curbaPeste();
QEasingCurve curbaAles();
int durataPesteMs();
int durataAlesMs();

// The curves of a reordered list: neighbours gliding to their places (0.35 s, 0.78) and a dragged
// row settling back into its slot (0.35 s, 0.8).
QEasingCurve curbaLista();
QEasingCurve curbaRevenire();
int durataListaMs();
int durataRevenireMs();

} // namespace Arc
