/*
 * Reads the campaign data through the current biome on each call.
 */
#include "world/biome/campaign_data.h"

#include "world/biome/biome_data.h"

REFLECT(CampaignData, Asset) { FIELD(mapLandPrefabs); }

Ref<CampaignData> CampaignData::Inst() { return BiomeData::Current()->campaignData; }
