// The containers of the generated packs: Classic art packs ("CCL1") and HD font packs
// ("CFH1"), little-endian.

/** @param {Uint8Array[]} parts */
function concat(parts) {
  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

/** @param {number} value */
function le32(value) {
  const out = new Uint8Array(4);
  new DataView(out.buffer).setUint32(0, value, true);
  return out;
}

/**
 * A CCL1 pack: its pictures laid one after another, each asset's `offset` and `length` set.
 * @param {{ parent?: string, assets: (Record<string, unknown> & { bytes: Uint8Array })[] }} pack
 */
export function artPackFile({ parent, assets }) {
  const data = [];
  let offset = 0;
  const listed = assets.map(({ bytes, ...asset }) => {
    data.push(bytes);
    const entry = { ...asset, offset, length: bytes.length };
    offset += bytes.length;
    return entry;
  });
  const index = new TextEncoder().encode(JSON.stringify({ format: 'CCL1', scale: 4, ...(parent ? { parent } : {}), assets: listed }));
  return concat([new TextEncoder().encode('CCL1'), le32(1), le32(index.length), index, ...data]);
}

/**
 * A CFH1 pack of a header and two atlases.
 * @param {object} header
 * @param {Uint8Array} atlas2
 * @param {Uint8Array} atlas4
 */
export function smoothPackContainer(header, atlas2, atlas4) {
  const json = new TextEncoder().encode(JSON.stringify(header));
  return concat([new TextEncoder().encode('CFH1'), le32(json.length), json, le32(atlas2.length), atlas2, le32(atlas4.length), atlas4]);
}
