#pragma once

/// The items of power. The numbers are in the saves; Total is their count and never an item.
enum class ItemType { None, ThorItem, HelItem, HeimdalItem, LokiItem, Total };
