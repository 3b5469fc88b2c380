"""What sets the four biomes apart: their ground, their growth and the way their people build."""
from dataclasses import dataclass


@dataclass(frozen=True)
class Biome:
    name: str
    turf: str
    soil: str
    rock: str
    sand: str
    bark: str
    leaf: str
    hill: str
    mountain: str
    peak: str
    timber: str
    plaster: str
    stone: str
    thatch: str
    tile: str

    def landscape(self, sheet):
        return f"Landscape/{self.name}/{sheet}"

    def variant(self, path):
        """Where this biome's own version of a sheet lies."""
        return path if self is OAK else f"{self.name}/{path}"


OAK = Biome(
    "OakAndBirch",
    turf="6c8f3a",
    soil="75543a",
    rock="86847e",
    sand="cdb583",
    bark="64493a",
    leaf="4f7d3e",
    hill="78a054",
    mountain="7586a0",
    peak="e6ebf0",
    timber="86593a",
    plaster="dccba2",
    stone="9d988c",
    thatch="c4a055",
    tile="a8503a",
)
BAMBOO = Biome(
    "Bamboo",
    turf="5e9a52",
    soil="84583c",
    rock="77857f",
    sand="d8c79a",
    bark="54403c",
    leaf="3f8560",
    hill="6fa872",
    mountain="6a9496",
    peak="6c9f7c",
    timber="93402f",
    plaster="e6dfcc",
    stone="909892",
    thatch="b39c62",
    tile="476470",
)
ASH = Biome(
    "Ashfields",
    turf="7c7462",
    soil="4d4247",
    rock="5e5863",
    sand="7d7576",
    bark="443a40",
    leaf="6d5a52",
    hill="7a6c66",
    mountain="655868",
    peak="9a8f94",
    timber="54414a",
    plaster="a2968e",
    stone="74707e",
    thatch="86755e",
    tile="5d4468",
)
FROST = Biome(
    "Frostreach",
    turf="7e9a86",
    soil="5c5252",
    rock="7c8896",
    sand="a9adb0",
    bark="5a4640",
    leaf="39635c",
    hill="b9cdd6",
    mountain="6f86a6",
    peak="eaf2fa",
    timber="6b4d3a",
    plaster="97744e",
    stone="8792a0",
    thatch="718a58",
    tile="4f5d70",
)
BIOMES = (OAK, BAMBOO, ASH, FROST)
