// Writes large valid text tables of our own for the benchmark:
//   datcodec-generate TABLE RECORDS FILE
// TABLE is itemname-e, systemmsg-e, weapongrp or npcgrp. The text is what the
// decoder writes (UTF-16LE with its mark), so encoding it and decoding the
// result gives the same text back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/LineFormat.h"
#include "core/Numbers.h"
#include "core/Text.h"

using namespace datcodec;

namespace {

// A small deterministic generator, so every run measures the same files.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state);
  }
  int32_t below(uint32_t n) { return static_cast<int32_t>(next() % n); }
};

const char16_t* const kWords[] = {u"amber", u"brisk", u"cinder", u"dusk", u"ember", u"fjord", u"glade",
                                  u"hollow", u"iron", u"jade", u"kestrel", u"lumen", u"mire", u"north",
                                  u"Éclat", u"quill", u"raven", u"sable", u"thorn", u"Кора"};
// Narrow strings go through the code page: their words are all in windows-1252.
constexpr uint32_t kNarrowWords = 19;
constexpr uint32_t kAllWords = 20;

Text words(Random& r, int count, uint32_t choice = kNarrowWords) {
  Text t;
  for (int i = 0; i < count; ++i) {
    if (i > 0) t += u' ';
    t += kWords[r.below(choice)];
  }
  return t;
}

Text path(Random& r, const char16_t* prefix) {
  Text t = prefix;
  t += u".";
  t += kWords[r.below(14)];
  t += u"_";
  appendAscii(t, std::to_string(r.below(1000)));
  return t;
}

void itemName(Random& r, int32_t i, Text& line) {
  formatLine(line,
             u"item_name_begin\tid=%d\tname=[%s]\tadditionalname=[%s]\tpopup=%d\tdescription=[%s]\titem_name_end\r\n",
             {i, words(r, 2, kAllWords), r.below(4) == 0 ? words(r, 1, kAllWords) : Text(), r.below(3) - 1, words(r, 6 + r.below(10))});
}

void systemMessage(Random& r, int32_t i, Text& line) {
  static const char16_t* const kGroups[] = {u"none",  u"battle", u"server",   u"damage",
                                            u"popup", u"error",  u"petition", u"useitems"};
  formatLine(line, u"msg_begin\tid=%d\tgroup=[%s]\tcolor=[%08X]\tsound=[%s]\tmsg=[%s]\tc3_attr1=[%s]\tmsg_end\r\n",
             {i, kGroups[r.below(8)], r.next(), r.below(3) == 0 ? path(r, u"ItemSound") : Text(),
              words(r, 4 + r.below(12)), r.below(5) == 0 ? Text(u"popup") : Text()});
}

void weaponGroup(Random& r, int32_t i, Text& line) {
  static const char16_t* const kBody[] = {u"rhand", u"lrhand", u"lhand"};
  static const char16_t* const kMaterial[] = {u"steel", u"fine_steel", u"wood", u"bone", u"mithril"};
  static const char16_t* const kCrystal[] = {u"none", u"d", u"c", u"b", u"a", u"s"};
  static const char16_t* const kType[] = {u"sword", u"blunt", u"dagger", u"pole", u"bow", u"dual", u"etc"};
  const Text mesh = path(r, u"Weapon");
  const Text tex = path(r, u"WeaponTex");
  const Text icon = path(r, u"icon");
  const float attr3 = r.below(2) == 0 ? 0.0f : 1.5f;
  const float attr4 = r.below(2) == 0 ? 0.0f : 2.25f;
  const Text range = attr3 == 0.0f ? u"{[" + path(r, u"Range") + u"]}" : Text(u"5.00");
  Text range2;
  Text range2Arg;
  if (attr4 == 0.0f) {
    range2 = u"{[" + path(r, u"Fx") + u"];[" + path(r, u"Fx") + u"]}";
    for (int k = 0; k < 12; ++k) {
      if (k > 0) range2Arg += u';';
      formatLine(range2Arg, u"%.2f", {static_cast<double>(r.below(1000)) / 4});
    }
  } else {
    range2 = u"3.50";
  }
  formatLine(
      line,
      u"item_begin\tobject_id=%d\tobject_name=[]\tbody_part={%s}\tanimation=%d\tdrop_type=%d\tdrop_anim_type=%d\t"
      u"drop_radius=%d\tdrop_height=%d\tprojectile=[%s]\tcurvature=%d\tdrop_mesh={[%s]}\tdrop_texture={[%s]}\t"
      u"icon={[%s]}\tmesh={[%s]}\ttexture={[%s]}\tcrystallizable=%d\titem_sound={[%s]}\tdrop_sound=[%s]\t"
      u"equip_sound=[%s]\tweight=%d\tsoulshot_count=%d\tspiritshot_count=%d\tmaterial_type=%s\tcrystal_type=%s\t"
      u"physical_damage=%d\trandom_damage=%d\tweapon_type=%s\tcritical=%d\thit_modify=%d\tavoid_modify=%d\t"
      u"shield_defense=%d\tshield_defense_rate=%d\tattack_speed=%d\tmp_consume=%d\tmagical_damage=%d\t"
      u"durability=%d\teffect_c={[%s]}\teffect_c_s=%s\tc3_attr1=%d\tc3_attr2=%.2f\tc3_attr3=%.2f\tc3_attr4=%.2f\t"
      u"c3_attr5=%.2f\trange_s=%s\tc3_attr6=%.2f\tc3_attr7=%.2f\tc3_attr8=%.2f\tc3_attr9=%.2f\tc3_attr10=%.2f\t"
      u"range2_s=%s\trange2_arg={%s}\titem_end\r\n",
      {i, kBody[r.below(3)], r.below(20), r.below(3), r.below(3), r.below(50), r.below(50), Text(u"none"),
       r.below(2000), mesh, tex, icon + u"];[" + path(r, u"icon"), mesh + u"];[" + mesh + u"_b", tex,
       r.below(2), path(r, u"ItemSound") + u"];[" + path(r, u"ItemSound"), path(r, u"ItemSound"),
       path(r, u"ItemSound"), r.below(3000), r.below(5), r.below(5), kMaterial[r.below(5)], kCrystal[r.below(6)],
       r.below(400), r.below(40), kType[r.below(7)], r.below(12), r.below(5) - 2, r.below(5) - 2, r.below(300),
       r.below(40), r.below(600), r.below(20), r.below(300), r.below(100), Text(),
       r.below(2) == 0 ? Text(u"{[]}") : Text(u"1.25"), r.below(10), 0.25, static_cast<double>(attr3),
       static_cast<double>(attr4), 0.75, range, 1.0, 2.0, 3.0, 4.0, 5.0, range2, range2Arg});
}

void npcGroup(Random& r, int32_t i, Text& line) {
  Text properties;
  for (int k = 0, n = r.below(6); k < n; ++k) {
    if (k > 0) properties += u';';
    appendInt(properties, r.below(5000));
  }
  formatLine(line,
             u"npc_begin\tnpc_id=%d\tnpc_name=[]\tnpc_speed=%.0f\tclass_name=[%s]\tmesh_name=[%s]\t"
             u"texture_name={[%s]}\ttexture_name_second={[%s]}\tcollision_radius=N/A\tcollision_height=N/A\t"
             u"attack_sound1={[%s]}\tdefense_sound1={[%s]}\tdamage_sound={[%s]}\tsound_vol=%.0f\t"
             u"sound_radius=%.0f\tsound_random=%.0f\tattack_effect=[%s]\tquest_be=%d\tlevel_limit={%d;%d}\t"
             u"class_limit={%s}\tsilhouette={[]}\tproperty_list={%s}\tsocial=%d\tc3attr=%d\tnpc_end\r\n",
             {i, static_cast<double>(r.below(300)), words(r, 1, kAllWords), path(r, u"Monster"),
              path(r, u"MonsterTex") + u"];[" + path(r, u"MonsterTex"), Text(u"none"),
              path(r, u"MonSound"), path(r, u"MonSound") + u"];[" + path(r, u"MonSound"), path(r, u"MonSound"),
              static_cast<double>(r.below(10)), static_cast<double>(r.below(4000)), static_cast<double>(r.below(3)),
              r.below(2) == 0 ? Text(u"none") : path(r, u"Fx"), r.below(2), r.below(80), 1 + r.below(80), Text(),
              properties, r.below(2), r.below(3)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: datcodec-generate itemname-e|systemmsg-e|weapongrp|npcgrp RECORDS FILE\n");
    return 2;
  }
  const std::string table = argv[1];
  const long records = std::strtol(argv[2], nullptr, 10);
  void (*make)(Random&, int32_t, Text&) = nullptr;
  if (table == "itemname-e") make = itemName;
  if (table == "systemmsg-e") make = systemMessage;
  if (table == "weapongrp") make = weaponGroup;
  if (table == "npcgrp") make = npcGroup;
  if (make == nullptr || records < 0) {
    std::fprintf(stderr, "datcodec-generate: unknown table or count\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  std::fwrite("\xFF\xFE", 1, 2, out);
  Random random;
  Text line;
  std::string bytes;
  for (long i = 0; i < records; ++i) {
    line.clear();
    make(random, static_cast<int32_t>(i + 1), line);
    bytes.resize(2 * line.size());
    for (size_t k = 0; k < line.size(); ++k) {
      bytes[2 * k] = static_cast<char>(line[k] & 0xFF);
      bytes[2 * k + 1] = static_cast<char>(line[k] >> 8);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
