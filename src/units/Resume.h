#pragma once
#include "day/PaperCard.h"
#include "units/ResumeData.h"

// The resume card of an applicant: portrait, name, rarity, level, class, affinities, hiring
// cost and the claimed traits (a "?" marks a claim that may be false until investigated).
class Resume : public PaperCard {
public:
    // Builds a resume card for `data` under `parent` (the deck area) and returns it.
    static Resume& Create(Node& parent, const ResumeData& data);

    explicit Resume(std::string name) : PaperCard(std::move(name)) {}

    void SetResumeData(const ResumeData& data);
    PaperDecision GetPaperData() const override { return resumeData; }
    SwipeManager& GetSwipeManager() const override;

    ResumeData resumeData;
};
