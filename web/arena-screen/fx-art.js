import { skinTargets } from '../catalogue/index.js';
import { BARD_FLIGHT_ART, DRUID_FLIGHT_ART, echoSource, isResonantBolt, resonantBoltArt } from '../spells/index.js';

/**
 * The spell effects' art outlet over the game's own sprites: an image's world size and its
 * frame counts from the image definitions. The richer spell-effect art and skins are not
 * offered here, so they never count as ready.
 * @param {{ byNumber: (image: number) => any } | null | undefined} images
 * @returns {import('../arena/fx-outlets.js').FxArt}
 */
export function spriteFxArt(images) {
  const def = (/** @type {number} */ image) => (image > 0 ? images?.byNumber?.(image) ?? null : null);
  return {
    skin: () => null,
    ready: () => false,
    request() {},
    imageSize(image) {
      const found = def(image);
      if (!found) return null;
      const width = found.wbits || found.wpixels;
      const height = found.hbits || found.hpixels;
      return width > 0 && height > 0 ? { width, height } : null;
    },
    frameCount(image, dying) {
      const found = def(image);
      if (!found) return 0;
      return dying ? found.deathseq?.length ?? 0 : found.numinseq || found.imageseq?.length || 0;
    },
    hasRole: () => false,
  };
}

/**
 * The art outlet of the spell effects and the class effects over the page's richer art: the
 * skins of "/art/skins.json" (the Druid's and the Bard's art among them) by key and part, the
 * spell-effect pack's roles, and the game's own sprites for sizes and frame counts. A class
 * spell wears its class's flight art (a Resonant Bolt the one of its caster's Crescendo
 * stacks), a spell that skins cover the skin its caster wears, any other none.
 * @param {{ byNumber: (image: number) => any } | null | undefined} images
 * @param {{ skins: import('../art/skin-art.js').SkinArt, spellFx?: import('../art/spell-fx-pack.js').SpellFxPack }} rich
 * @param {(caster: number) => string | null} skinOf
 * @param {{ stacksOf?: (caster: number) => number, spells?: import('../spells/spell-lists.js').SpellLists | null }} [casts]
 *   the Crescendo stacks of the caster's songs; the spells, for those that skins cover
 * @returns {import('../arena/fx-outlets.js').FxArt & import('../arena/bard-effects.js').BardArt}
 */
export function richFxArt(images, rich, skinOf, { stacksOf = () => 0, spells = null } = {}) {
  const sprites = spriteFxArt(images);
  const { skins } = rich;
  const covered = new Set(spells ? skinTargets(spells).map((target) => target.id) : []);
  return {
    ...sprites,
    skin: (caster, spellId) => (isResonantBolt(echoSource(spellId)) ? resonantBoltArt(stacksOf(caster))
      : DRUID_FLIGHT_ART[spellId] ?? BARD_FLIGHT_ART[spellId] ?? (covered.has(spellId) ? skinOf(caster) : null)),
    ready: (key, part) => skins.ready(key, part) && skins.count(key, part) > 0,
    request: (key) => skins.want(key),
    frames: (key, part) => skins.count(key, part),
    frameMs: (key, part = 'flight') => skins.pack(key)?.parts.get(part)?.frameMs ?? 100,
    hasRole: (spellId, field) => Boolean(rich.spellFx?.role(spellId, field)),
  };
}
