/*
 * Holds nothing but the SNIPER_COMPONENT line for the fieldless marker component.
 */
#include "Ads/AdmobBigBannerAd.h"

SNIPER_COMPONENT(AdmobBigBannerAd);
