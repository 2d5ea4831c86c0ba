// The frame steps, one function each, in the order the loop calls them.
#pragma once

#include "play/oyun.h"

namespace tulmerok::addim {

// clang-format off
// Buildings and money.
HitArea obyekt(const ImageSizes& o, Int ad, Int x, Int y, Int z, const char* yazi,
            DrawList& cizim);
void ofis(Oyun& o, DrawList& c);        // 12
void mescid(Oyun& o, DrawList& c);      // 16
void kredit_qaytar(Oyun& o);                 // 17
void ev(Oyun& o, DrawList& c);          // 18
void bank(Oyun& o, DrawList& c);        // 19
void kredit_ver(Oyun& o);                    // 29
void evde_xerc(Oyun& o);                     // 30, the face at home
void mescid_ve_ofis(Oyun& o);                // 31

// Traffic and walkers.
void masin(Oyun& o, Dice& zar, DrawList& c); // 13
void piyada(Oyun& o, Dice& zar, DrawList& c); // 23
void masin_vurur(Oyun& o, FrameResult& result);          // 28

// Bonuses.
void bonus_yarat(Oyun& o, Dice& zar);              // 14
void bonus_goster(Oyun& o, DrawList& c);     // 20
void bonus_al(Oyun& o, FrameResult& result);             // 34

// Face and status bar.
void sifet(Oyun& o, DrawList& c);            // 21
void veziyyet_setri(const Oyun& o, DrawList& c); // 35

// Enemy.
void dusmen(Oyun& o, DrawList& c);           // 22
void virus_dusmene_deyir(Oyun& o);                // 27
void dusmen_toxunur(Oyun& o, FrameResult& result);       // 33

// Viruses.
void birinci_virus(Oyun& o, DrawList& c);    // 25
void virus_uze_deyir(Oyun& o, FrameResult& result);      // 26
void virus_eve_deyir(Oyun& o, FrameResult& result);      // 30, before the face at home
void ikinci_virus(Oyun& o, FrameResult& result, DrawList& c); // 32

// Shared movement of a virus between the borders of the playing field.
void virus_hereketi(const Oyun& o, Int& x, Int& y, Int& xIst, Int& yIst);

// clang-format on

} // namespace tulmerok::addim
