import { MISSING_WALL_TEXTURE, wallFrameAt, wallSeeThrough } from '../art/index.js';

/**
 * The spell walls' faces as the renderers draw them: each face in the palette art of its
 * number at the frame of the time (the checkerboard when the walls' textures lack it),
 * see-through through the face's table, or through the texture's colour table when the
 * texture itself is see-through; a class's full-colour art (`skin`) is passed on. The list
 * and its records are reused by the next call.
 *
 * @typedef {import('../art/wall-textures.js').WallTexture} WallTexture
 * @typedef {import('../arena/spell-object-set.js').WallFace} WallFace
 * @typedef {import('../render/spell-wall-painter.js').SpellWall} DrawnWall
 */

export class SpellWallArt {
  /** @type {DrawnWall[]} */
  #records = [];
  /** @type {DrawnWall[]} */
  #list = [];

  /** @param {Map<number, WallTexture>} [textures] by art number */
  constructor(textures = new Map()) {
    this.textures = textures;
  }

  /** @param {WallFace[]} faces @param {number} now page time, the clock of the faces' births */
  draw(faces, now) {
    const list = this.#list;
    list.length = faces.length;
    for (let i = 0; i < faces.length; i++) {
      const face = faces[i];
      const record = this.#records[i] ?? (this.#records[i] = {
        x1: 0, y1: 0, x2: 0, y2: 0, z: 0, top: 0, frame: MISSING_WALL_TEXTURE.frames[0], table: -1, t0: 0, t1: 1, spellId: 0, skin: null, step: 0,
      });
      const art = (face.art !== null && this.textures.get(face.art)) || MISSING_WALL_TEXTURE;
      record.x1 = face.x1;
      record.y1 = face.y1;
      record.x2 = face.x2;
      record.y2 = face.y2;
      record.z = face.z;
      record.top = face.top;
      record.frame = wallFrameAt(art, now, face.bornAt);
      record.table = wallSeeThrough(art, face.translucency !== null) ? face.translucency ?? art.colorTable : -1;
      record.t0 = face.t0;
      record.t1 = face.t1;
      record.spellId = face.spellId;
      record.skin = face.skin;
      record.step = face.step;
      list[i] = record;
    }
    return list;
  }
}
