#pragma once
// Tempo words and the tempo clamp: the marking buttons, the Italian terms, the
// Indian speed (laya) names, and the clamp every user-set tempo passes through.

#include <string>
#include <vector>

struct TempoMark {
    std::string marking;
    double bpm; // the beat tempo its button sets
};

// Largo 50 … Presto 184, in button order.
const std::vector<TempoMark>& tempoMarks();

// "Grave" … "Prestissimo" for a beat tempo.
std::string tempoTerm(double beatBpm);

// Hindustani or Carnatic speed name for a tempo in units per minute; every family other than
// "hindustani" takes the Carnatic kalam names.
std::string layaName(double bpm, const std::string& family);

// Rounded to 0.1 (halves up) and held within 10 to 600.
double clampBpm(double bpm);
